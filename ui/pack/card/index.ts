import Action from './CardAction.svelte';
import Content from './CardContent.svelte';
import Description from './CardDescription.svelte';
import Footer from './CardFooter.svelte';
import Header from './CardHeader.svelte';
import Root from './CardRoot.svelte';
import Title from './CardTitle.svelte';

export { Action, Content, Description, Footer, Header, Root, Title };
export { Root as Card, Header as CardHeader, Title as CardTitle, Description as CardDescription };
export { Content as CardContent, Footer as CardFooter, Action as CardAction };
