import { Popover as PopoverPrimitive } from 'bits-ui';
import Close from './PopoverClose.svelte';
import Content from './PopoverContent.svelte';
import Description from './PopoverDescription.svelte';
import Header from './PopoverHeader.svelte';
import Portal from './PopoverPortal.svelte';
import Title from './PopoverTitle.svelte';
import Trigger from './PopoverTrigger.svelte';

const Root = PopoverPrimitive.Root;

export { Close, Content, Description, Header, Portal, Root, Title, Trigger };
export { Root as Popover };
