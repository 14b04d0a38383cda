import { Select as SelectPrimitive } from 'bits-ui';
import Content from './SelectContent.svelte';
import Group from './SelectGroup.svelte';
import Item from './SelectItem.svelte';
import Label from './SelectLabel.svelte';
import Root from './SelectRoot.svelte';
import Separator from './SelectSeparator.svelte';
import Trigger from './SelectTrigger.svelte';

const Value = SelectPrimitive.Value;

export { Content, Group, Item, Label, Root, Separator, Trigger, Value };
export { Root as Select };
