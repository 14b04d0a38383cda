import Root from './Badge.svelte';

export { badgeVariants, type BadgeVariant } from './variants';
export { Root, Root as Badge };
