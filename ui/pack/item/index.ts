import Actions from './ItemActions.svelte';
import Content from './ItemContent.svelte';
import Description from './ItemDescription.svelte';
import Footer from './ItemFooter.svelte';
import Group from './ItemGroup.svelte';
import Header from './ItemHeader.svelte';
import Media from './ItemMedia.svelte';
import Root from './ItemRoot.svelte';
import Separator from './ItemSeparator.svelte';
import Title from './ItemTitle.svelte';

export { itemMediaVariants, itemVariants, type ItemMediaVariant, type ItemSize, type ItemVariant } from './variants';
export { Actions, Content, Description, Footer, Group, Header, Media, Root, Separator, Title };
export { Root as Item };
