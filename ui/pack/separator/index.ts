import Root from './Separator.svelte';

export { Root, Root as Separator };
