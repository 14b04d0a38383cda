import { Tooltip as TooltipPrimitive } from 'bits-ui';
import Content from './TooltipContent.svelte';
import Provider from './TooltipProvider.svelte';
import Trigger from './TooltipTrigger.svelte';

const Root = TooltipPrimitive.Root;

export { Content, Provider, Root, Trigger };
export { Root as Tooltip };
