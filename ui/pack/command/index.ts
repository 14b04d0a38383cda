import Dialog from './CommandDialog.svelte';
import Empty from './CommandEmpty.svelte';
import Group from './CommandGroup.svelte';
import Input from './CommandInput.svelte';
import Item from './CommandItem.svelte';
import LinkItem from './CommandLinkItem.svelte';
import List from './CommandList.svelte';
import Loading from './CommandLoading.svelte';
import Root from './CommandRoot.svelte';
import Separator from './CommandSeparator.svelte';
import Shortcut from './CommandShortcut.svelte';

export { Dialog, Empty, Group, Input, Item, LinkItem, List, Loading, Root, Separator, Shortcut };
export { Root as Command };
