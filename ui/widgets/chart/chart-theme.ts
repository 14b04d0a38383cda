// Colours of a chart: each series' colour is published as "--color-<key>" on
// the container, and the library's own surface colours follow the app theme.

export type ChartConfig = Record<string, { label: string; color: string }>;

export const chartThemeStyle = [
  '--color-primary: var(--app-accent)',
  '--color-surface-100: var(--app-surface-bg)',
  '--color-surface-200: var(--app-surface-muted-bg)',
  '--color-surface-300: var(--app-surface-muted-bg)',
  '--color-surface-content: var(--app-text)',
].join('; ');

/** Sets "--color-<key>" for every series; setProperty refuses values that are not one declaration. */
export function publishSeriesColours(element: HTMLElement, config: ChartConfig): () => void {
  const names: string[] = [];
  for (const [key, { color }] of Object.entries(config)) {
    const name = `--color-${key}`;
    element.style.setProperty(name, color);
    names.push(name);
  }
  return () => names.forEach((name) => element.style.removeProperty(name));
}
