import { Dialog as DialogPrimitive } from 'bits-ui';
import Close from './DialogClose.svelte';
import Content from './DialogContent.svelte';
import Description from './DialogDescription.svelte';
import Footer from './DialogFooter.svelte';
import Header from './DialogHeader.svelte';
import Overlay from './DialogOverlay.svelte';
import Portal from './DialogPortal.svelte';
import Title from './DialogTitle.svelte';
import Trigger from './DialogTrigger.svelte';

const Root = DialogPrimitive.Root;

export { Close, Content, Description, Footer, Header, Overlay, Portal, Root, Title, Trigger };
export { Root as Dialog };
