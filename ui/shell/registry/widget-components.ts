// Component keys of the system's own widgets and wrappers. Widgets the first
// screen of most applications does not draw (charts, grids, editors, trees,
// the to-do widget) are imported on first use, so their code and libraries
// stay out of the page's entry script.
import Slot from '../../widgets/wrappers/Slot.svelte';
import { lazyComponent } from '../../widgets/lazy/lazy-component';
import type { AnyComponent } from '../../screen/render/component-lookup';
import Icon from '../../widgets/icon/Icon.svelte';
import SplashLogo from '../../widgets/splash-logo/SplashLogo.svelte';

const chartParts = () => import('../../widgets/chart/parts');
const chart = (name: keyof Awaited<ReturnType<typeof chartParts>>): AnyComponent =>
  lazyComponent(name, chartParts, (module) => module[name]);
const own = (name: string, load: () => Promise<{ default: AnyComponent }>): AnyComponent =>
  lazyComponent(name, load, (module) => module.default);

export const widgetComponents: Readonly<Record<string, AnyComponent>> = {
  AddedChart: chart('AddedChart'),
  ChartRoot: chart('ChartRoot'),
  ChartSvg: chart('ChartSvg'),
  ChartAxis: chart('ChartAxis'),
  ChartPoints: chart('ChartPoints'),
  ChartBars: chart('ChartBars'),
  ChartHighlight: chart('ChartHighlight'),
  ChartTooltipRoot: chart('ChartTooltipRoot'),
  ChartTooltipHeader: chart('ChartTooltipHeader'),
  ChartTooltipList: chart('ChartTooltipList'),
  ChartTooltipItem: chart('ChartTooltipItem'),
  ChartTooltipSeparator: chart('ChartTooltipSeparator'),
  AddedCalendar: own('AddedCalendar', () => import('../../widgets/wrappers/AddedCalendar.svelte')),
  CarouselIndicator: own('CarouselIndicator', () => import('../../widgets/wrappers/CarouselIndicator.svelte')),
  FormLabel: own('FormLabel', () => import('../../widgets/wrappers/FormLabel.svelte')),
  Slot,
  CodeEditor: own('CodeEditor', () => import('../../widgets/code-editor/CodeEditor.svelte')),
  DataTable: own('DataTable', () => import('../../widgets/data-table/DataTable.svelte')),
  Icon,
  SplashLogo,
  MarkdownEditor: own('MarkdownEditor', () => import('../../widgets/markdown-editor/MarkdownEditor.svelte')),
  TodoApp: own('TodoApp', () => import('../../widgets/todo-app/TodoApp.svelte')),
  TreeView: own('TreeView', () => import('../../widgets/tree-view/TreeView.svelte')),
};
