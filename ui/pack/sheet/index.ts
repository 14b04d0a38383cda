// A dialog that slides in from one edge; its title, description and overlay
// are the dialog's own.
import { Dialog as SheetPrimitive } from 'bits-ui';
import Close from '../dialog/DialogClose.svelte';
import Description from '../dialog/DialogDescription.svelte';
import Overlay from '../dialog/DialogOverlay.svelte';
import Portal from '../dialog/DialogPortal.svelte';
import Title from '../dialog/DialogTitle.svelte';
import Trigger from '../dialog/DialogTrigger.svelte';
import Content from './SheetContent.svelte';
import Footer from './SheetFooter.svelte';
import Header from './SheetHeader.svelte';

const Root = SheetPrimitive.Root;

export { sheetVariants, type SheetSide } from './variants';
export { Close, Content, Description, Footer, Header, Overlay, Portal, Root, Title, Trigger };
export { Root as Sheet };
