import Content from './SidebarContent.svelte';
import Footer from './SidebarFooter.svelte';
import Group from './SidebarGroup.svelte';
import GroupContent from './SidebarGroupContent.svelte';
import GroupLabel from './SidebarGroupLabel.svelte';
import Header from './SidebarHeader.svelte';
import Inset from './SidebarInset.svelte';
import Menu from './SidebarMenu.svelte';
import MenuButton from './SidebarMenuButton.svelte';
import MenuItem from './SidebarMenuItem.svelte';
import MenuSub from './SidebarMenuSub.svelte';
import MenuSubButton from './SidebarMenuSubButton.svelte';
import MenuSubItem from './SidebarMenuSubItem.svelte';
import Provider from './SidebarProvider.svelte';
import Rail from './SidebarRail.svelte';
import Root from './SidebarRoot.svelte';
import Separator from './SidebarSeparator.svelte';
import Trigger from './SidebarTrigger.svelte';

export { SidebarState, useSidebar } from './context.svelte';
export { sidebarMenuButtonVariants } from './variants';
export {
  Content,
  Footer,
  Group,
  GroupContent,
  GroupLabel,
  Header,
  Inset,
  Menu,
  MenuButton,
  MenuItem,
  MenuSub,
  MenuSubButton,
  MenuSubItem,
  Provider,
  Rail,
  Root,
  Separator,
  Trigger,
};
export { Root as Sidebar };
