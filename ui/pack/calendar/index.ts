import Root from './Calendar.svelte';

export { Root, Root as Calendar };
