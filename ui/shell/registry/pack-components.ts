// Component keys of the stock pack's parts: the catalogue key without dots.
// Families the first screens of most applications do not draw (forms,
// carousels, command menus, selects, popovers, tabs, checkboxes, input
// groups, items, tables, text areas, dialogs, labels, and the sidebar, which
// chrome draws only around routed screens) are imported on first use, with
// their libraries. What stays here is drawn by a start screen or is small
// and needs no library.
import * as Badge from '../../pack/badge';
import * as Button from '../../pack/button';
import * as Card from '../../pack/card';
import * as Input from '../../pack/input';
import type { AnyComponent } from '../../screen/render/component-lookup';
import { lazyComponent } from '../../widgets/lazy/lazy-component';

// The parts of one family share one import; the screen loaders fetch it
// before a screen that names any of them draws (see lazyComponent).
const family =
  <M>(prefix: string, load: () => Promise<M>) =>
  (name: keyof M & string): AnyComponent =>
    lazyComponent(`${prefix}${name}`, load, (module) => module[name] as AnyComponent);
const checkbox = family('Checkbox', () => import('../../pack/checkbox'));
const command = family('Command', () => import('../../pack/command'));
const popover = family('Popover', () => import('../../pack/popover'));
const select = family('Select', () => import('../../pack/select'));
const tabs = family('Tabs', () => import('../../pack/tabs'));
const inputGroup = family('InputGroup', () => import('../../pack/input-group'));
const item = family('Item', () => import('../../pack/item'));
const table = family('Table', () => import('../../pack/table'));
const textarea = family('Textarea', () => import('../../pack/textarea'));

const form = family('Form', () => import('../../pack/form'));
const carousel = family('Carousel', () => import('../../pack/carousel'));
const dialog = family('Dialog', () => import('../../pack/dialog'));
const label = family('Label', () => import('../../pack/label'));
const sidebar = family('Sidebar', () => import('../../pack/sidebar'));

export const packComponents: Readonly<Record<string, AnyComponent>> = {
  Badge: Badge.Root,
  Button: Button.Root,
  Checkbox: checkbox('Root'),
  CommandRoot: command('Root'),
  CommandDialog: command('Dialog'),
  CommandInput: command('Input'),
  CommandList: command('List'),
  CommandEmpty: command('Empty'),
  CommandGroup: command('Group'),
  CommandItem: command('Item'),
  CommandLinkItem: command('LinkItem'),
  CommandSeparator: command('Separator'),
  CommandShortcut: command('Shortcut'),
  CommandLoading: command('Loading'),
  InputGroupRoot: inputGroup('Root'),
  InputGroupAddon: inputGroup('Addon'),
  InputGroupButton: inputGroup('Button'),
  InputGroupInput: inputGroup('Input'),
  InputGroupTextarea: inputGroup('Textarea'),
  InputGroupText: inputGroup('Text'),
  Input: Input.Root,
  Textarea: textarea('Root'),
  Label: label('Root'),
  TabsRoot: tabs('Root'),
  TabsList: tabs('List'),
  TabsTrigger: tabs('Trigger'),
  TabsContent: tabs('Content'),
  DialogRoot: dialog('Root'),
  DialogTrigger: dialog('Trigger'),
  DialogPortal: dialog('Portal'),
  DialogOverlay: dialog('Overlay'),
  DialogContent: dialog('Content'),
  DialogHeader: dialog('Header'),
  DialogFooter: dialog('Footer'),
  DialogTitle: dialog('Title'),
  DialogDescription: dialog('Description'),
  DialogClose: dialog('Close'),
  PopoverRoot: popover('Root'),
  PopoverTrigger: popover('Trigger'),
  PopoverPortal: popover('Portal'),
  PopoverContent: popover('Content'),
  PopoverHeader: popover('Header'),
  PopoverTitle: popover('Title'),
  PopoverDescription: popover('Description'),
  PopoverClose: popover('Close'),
  FormField: form('Field'),
  FormElementField: form('ElementField'),
  FormControl: form('Control'),
  FormDescription: form('Description'),
  FormFieldErrors: form('FieldErrors'),
  FormFieldset: form('Fieldset'),
  FormLegend: form('Legend'),
  FormButton: form('Button'),
  CarouselRoot: carousel('Root'),
  CarouselPrevious: carousel('Previous'),
  CarouselNext: carousel('Next'),
  CarouselContent: carousel('Content'),
  CarouselItem: carousel('Item'),
  CardRoot: Card.Root,
  CardHeader: Card.Header,
  CardTitle: Card.Title,
  CardDescription: Card.Description,
  CardContent: Card.Content,
  CardFooter: Card.Footer,
  CardAction: Card.Action,
  ItemRoot: item('Root'),
  ItemGroup: item('Group'),
  ItemSeparator: item('Separator'),
  ItemHeader: item('Header'),
  ItemFooter: item('Footer'),
  ItemContent: item('Content'),
  ItemTitle: item('Title'),
  ItemDescription: item('Description'),
  ItemActions: item('Actions'),
  ItemMedia: item('Media'),
  SelectRoot: select('Root'),
  SelectTrigger: select('Trigger'),
  SelectContent: select('Content'),
  SelectItem: select('Item'),
  SelectGroup: select('Group'),
  SelectLabel: select('Label'),
  SelectSeparator: select('Separator'),
  SidebarProvider: sidebar('Provider'),
  SidebarRoot: sidebar('Root'),
  SidebarSeparator: sidebar('Separator'),
  SidebarHeader: sidebar('Header'),
  SidebarContent: sidebar('Content'),
  SidebarGroup: sidebar('Group'),
  SidebarGroupContent: sidebar('GroupContent'),
  SidebarGroupLabel: sidebar('GroupLabel'),
  SidebarMenu: sidebar('Menu'),
  SidebarMenuItem: sidebar('MenuItem'),
  SidebarMenuButton: sidebar('MenuButton'),
  SidebarMenuSub: sidebar('MenuSub'),
  SidebarMenuSubItem: sidebar('MenuSubItem'),
  SidebarMenuSubButton: sidebar('MenuSubButton'),
  SidebarFooter: sidebar('Footer'),
  SidebarTrigger: sidebar('Trigger'),
  TableRoot: table('Root'),
  TableHeader: table('Header'),
  TableBody: table('Body'),
  TableFooter: table('Footer'),
  TableRow: table('Row'),
  TableHead: table('Head'),
  TableCell: table('Cell'),
  TableCaption: table('Caption'),
};
