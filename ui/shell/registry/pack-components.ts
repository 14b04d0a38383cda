// Component keys of the stock pack's parts: the catalogue key without dots.
// Forms and carousels, with their libraries, are imported on first use.
import * as Badge from '../../pack/badge';
import * as Button from '../../pack/button';
import * as Card from '../../pack/card';
import * as Checkbox from '../../pack/checkbox';
import * as Command from '../../pack/command';
import * as Dialog from '../../pack/dialog';
import * as Input from '../../pack/input';
import * as InputGroup from '../../pack/input-group';
import * as Item from '../../pack/item';
import * as Label from '../../pack/label';
import * as Popover from '../../pack/popover';
import * as Select from '../../pack/select';
import * as Sidebar from '../../pack/sidebar';
import * as Table from '../../pack/table';
import * as Tabs from '../../pack/tabs';
import * as Textarea from '../../pack/textarea';
import type { AnyComponent } from '../../screen/render/component-lookup';
import { lazyComponent } from '../../widgets/lazy/lazy-component';

const formParts = () => import('../../pack/form');
const form = (name: 'Field' | 'ElementField' | 'Control' | 'Description' | 'FieldErrors' | 'Fieldset' | 'Legend' | 'Button'): AnyComponent =>
  lazyComponent(`Form${name}`, formParts, (module) => module[name]);
const carouselParts = () => import('../../pack/carousel');
const carousel = (name: 'Root' | 'Previous' | 'Next' | 'Content' | 'Item'): AnyComponent =>
  lazyComponent(`Carousel${name}`, carouselParts, (module) => module[name]);

export const packComponents: Readonly<Record<string, AnyComponent>> = {
  Badge: Badge.Root,
  Button: Button.Root,
  Checkbox: Checkbox.Root,
  CommandRoot: Command.Root,
  CommandDialog: Command.Dialog,
  CommandInput: Command.Input,
  CommandList: Command.List,
  CommandEmpty: Command.Empty,
  CommandGroup: Command.Group,
  CommandItem: Command.Item,
  CommandLinkItem: Command.LinkItem,
  CommandSeparator: Command.Separator,
  CommandShortcut: Command.Shortcut,
  CommandLoading: Command.Loading,
  InputGroupRoot: InputGroup.Root,
  InputGroupAddon: InputGroup.Addon,
  InputGroupButton: InputGroup.Button,
  InputGroupInput: InputGroup.Input,
  InputGroupTextarea: InputGroup.Textarea,
  InputGroupText: InputGroup.Text,
  Input: Input.Root,
  Textarea: Textarea.Root,
  Label: Label.Root,
  TabsRoot: Tabs.Root,
  TabsList: Tabs.List,
  TabsTrigger: Tabs.Trigger,
  TabsContent: Tabs.Content,
  DialogRoot: Dialog.Root,
  DialogTrigger: Dialog.Trigger,
  DialogPortal: Dialog.Portal,
  DialogOverlay: Dialog.Overlay,
  DialogContent: Dialog.Content,
  DialogHeader: Dialog.Header,
  DialogFooter: Dialog.Footer,
  DialogTitle: Dialog.Title,
  DialogDescription: Dialog.Description,
  DialogClose: Dialog.Close,
  PopoverRoot: Popover.Root,
  PopoverTrigger: Popover.Trigger,
  PopoverPortal: Popover.Portal,
  PopoverContent: Popover.Content,
  PopoverHeader: Popover.Header,
  PopoverTitle: Popover.Title,
  PopoverDescription: Popover.Description,
  PopoverClose: Popover.Close,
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
  ItemRoot: Item.Root,
  ItemGroup: Item.Group,
  ItemSeparator: Item.Separator,
  ItemHeader: Item.Header,
  ItemFooter: Item.Footer,
  ItemContent: Item.Content,
  ItemTitle: Item.Title,
  ItemDescription: Item.Description,
  ItemActions: Item.Actions,
  ItemMedia: Item.Media,
  SelectRoot: Select.Root,
  SelectTrigger: Select.Trigger,
  SelectContent: Select.Content,
  SelectItem: Select.Item,
  SelectGroup: Select.Group,
  SelectLabel: Select.Label,
  SelectSeparator: Select.Separator,
  SidebarProvider: Sidebar.Provider,
  SidebarRoot: Sidebar.Root,
  SidebarSeparator: Sidebar.Separator,
  SidebarHeader: Sidebar.Header,
  SidebarContent: Sidebar.Content,
  SidebarGroup: Sidebar.Group,
  SidebarGroupContent: Sidebar.GroupContent,
  SidebarGroupLabel: Sidebar.GroupLabel,
  SidebarMenu: Sidebar.Menu,
  SidebarMenuItem: Sidebar.MenuItem,
  SidebarMenuButton: Sidebar.MenuButton,
  SidebarMenuSub: Sidebar.MenuSub,
  SidebarMenuSubItem: Sidebar.MenuSubItem,
  SidebarMenuSubButton: Sidebar.MenuSubButton,
  SidebarFooter: Sidebar.Footer,
  SidebarTrigger: Sidebar.Trigger,
  TableRoot: Table.Root,
  TableHeader: Table.Header,
  TableBody: Table.Body,
  TableFooter: Table.Footer,
  TableRow: Table.Row,
  TableHead: Table.Head,
  TableCell: Table.Cell,
  TableCaption: Table.Caption,
};
