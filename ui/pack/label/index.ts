import Root from './Label.svelte';

export { Root, Root as Label };
