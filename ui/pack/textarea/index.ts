import Root from './Textarea.svelte';

export { Root, Root as Textarea };
