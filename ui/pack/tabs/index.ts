import Content from './TabsContent.svelte';
import List from './TabsList.svelte';
import Root from './TabsRoot.svelte';
import Trigger from './TabsTrigger.svelte';

export { tabsListVariants, type TabsListVariant } from './variants';
export { Content, List, Root, Trigger };
export { Root as Tabs };
