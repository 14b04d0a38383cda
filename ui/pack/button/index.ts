import Root from './Button.svelte';

export { buttonVariants, type ButtonSize, type ButtonVariant } from './variants';
export { Root, Root as Button };
