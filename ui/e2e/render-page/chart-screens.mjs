// Fixture screens of the chart family for the browser and desktop tests and
// the chart benchmark.

/** One row a day from `from`, `days` long, with two series that rise and wave. */
export function dailyRows(from, days, keys = ['desktop', 'mobile']) {
  const start = Date.parse(`${from}T00:00:00Z`);
  return Array.from({ length: days }, (_, i) => {
    const row = { date: new Date(start + i * 86_400_000).toISOString().slice(0, 10) };
    keys.forEach((key, k) => (row[key] = Math.round(120 + 60 * Math.sin((i + k * 5) / 6) + i * (k + 1))));
    return row;
  });
}

const twoSeries = [
  { key: 'desktop', label: 'Desktop' },
  { key: 'mobile', label: 'Mobile' },
];

/** A card per entry of `cards` (props of a Chart node) over the screen state's `rows`. */
export function chartScreen(cards, rows = dailyRows('2020-01-01', 91)) {
  return {
    id: 'charts',
    global: { rows },
    layout: {
      type: 'div',
      class: 'grid gap-4',
      children: cards.map(({ id, ...props }) => ({ type: 'div', id, children: [{ type: 'Chart', data: '${rows}', series: twoSeries, ...props }] })),
    },
  };
}

export const daily = chartScreen([{ id: 'daily', title: 'Visitors', subtitle: 'Last three months', chartType: 'pie', ranges: ['Last 7 days', '90d'], format: { date: 'iso' } }]);

export const variety = chartScreen(
  [
    { id: 'empty', title: 'Nothing', data: [{ date: '', desktop: 'x' }, { desktop: 'n/a' }] },
    { id: 'colours', title: 'Colours', series: [{ key: 'desktop' }, {}, { key: 'mobile' }], chartType: 'line' },
    { id: 'sideways', title: 'Sideways', chartType: 'bar', orientation: 'horizontal', xKey: 'name', data: [{ name: 'North', desktop: 1200, mobile: 800 }, { name: 'South', desktop: 900, mobile: 1500 }], format: { number: 'currency' } },
  ],
);

/** A chart made only of the low-level parts: bars with a highlight and a hand-built tooltip. */
export const parts = {
  id: 'parts',
  global: {
    sales: [
      { month: 'Jan', amount: 120 },
      { month: 'Feb', amount: 180 },
      { month: 'Mar', amount: 90 },
      { month: 'Apr', amount: 240 },
    ],
  },
  layout: {
    type: 'div',
    id: 'parts',
    children: [{
    type: 'Chart.Root',
    data: '${sales}',
    x: 'month',
    y: 'amount',
    xScaleType: 'band',
    yNice: true,
    tooltipMode: 'band',
    class: 'h-[260px] w-[520px]',
    children: [
      {
        type: 'Chart.Svg',
        children: [
          { type: 'Chart.Axis', placement: 'left', grid: true, rule: true, format: 'integer' },
          { type: 'Chart.Axis', placement: 'bottom', rule: true },
          { type: 'Chart.Bars', radius: 4, class: 'fill-(--chart-2)' },
          { type: 'Chart.Highlight', area: true },
        ],
      },
      {
        type: 'Chart.Tooltip.Root',
        children: [
          { type: 'Chart.Tooltip.Header', valueKey: 'month' },
          {
            type: 'Chart.Tooltip.List',
            children: [
              { type: 'Chart.Tooltip.Item', label: 'Amount', valueKey: 'amount', format: 'currency' },
              { type: 'Chart.Tooltip.Separator' },
              { type: 'Chart.Tooltip.Item', label: 'Month', valueKey: 'month' },
            ],
          },
        ],
      },
    ],
    }],
  },
};

/** Low and high of each day as two points joined by a line, from the low-level parts. */
export const linked = {
  id: 'linked',
  global: {
    days: [
      { day: 'Mon', low: 10, high: 30 },
      { day: 'Tue', low: 15, high: 45 },
      { day: 'Wed', low: 5, high: 20 },
    ],
  },
  layout: {
    type: 'div',
    id: 'linked',
    children: [{
      type: 'Chart.Root',
      data: '${days}',
      x: 'day',
      y: ['low', 'high'],
      xScaleType: 'band',
      yNice: true,
      class: 'h-[240px] w-[420px]',
      children: [{
        type: 'Chart.Svg',
        children: [
          { type: 'Chart.Axis', placement: 'left', grid: true },
          { type: 'Chart.Axis', placement: 'bottom' },
          { type: 'Chart.Points', links: true, r: 4, class: 'fill-(--chart-1) stroke-(--chart-1)' },
        ],
      }],
    }],
  },
};
