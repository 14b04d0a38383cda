import Root from './Checkbox.svelte';

export { Root, Root as Checkbox };
