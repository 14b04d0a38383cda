// The chart card and its parts in one module: the registry imports it on the
// first chart, so the chart library loads once, in its own chunk.
export { default as AddedChart } from '../AddedChart.svelte';
export { default as ChartRoot } from './ChartRoot.svelte';
export { default as ChartSvg } from './ChartSvg.svelte';
export { default as ChartAxis } from './ChartAxis.svelte';
export { default as ChartPoints } from './ChartPoints.svelte';
export { default as ChartBars } from './ChartBars.svelte';
export { default as ChartHighlight } from './ChartHighlight.svelte';
export { default as ChartTooltipRoot } from './ChartTooltipRoot.svelte';
export { default as ChartTooltipHeader } from './ChartTooltipHeader.svelte';
export { default as ChartTooltipList } from './ChartTooltipList.svelte';
export { default as ChartTooltipItem } from './ChartTooltipItem.svelte';
export { default as ChartTooltipSeparator } from './ChartTooltipSeparator.svelte';
