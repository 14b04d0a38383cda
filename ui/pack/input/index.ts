import Root from './Input.svelte';

export { fieldClasses } from './classes';
export { Root, Root as Input };
