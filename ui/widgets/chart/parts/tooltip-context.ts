// The hovered row, handed from the tooltip root to the header and items a screen puts inside it.
import { getContext, setContext } from 'svelte';

export const chartTooltipContextKey = Symbol('orvex-chart-tooltip');

export const provideTooltipData = (read: () => unknown) => setContext(chartTooltipContextKey, read);
export const tooltipData = (): unknown => (getContext(chartTooltipContextKey) as (() => unknown) | undefined)?.();
