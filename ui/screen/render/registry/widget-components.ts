// Component keys of the system's own widgets and wrappers. A widget that is
// not built yet shows a placeholder naming its key; building it means
// replacing its placeholderFor(...) here with the widget's import.
import { AddedCalendar, CarouselIndicator, FormLabel, Slot } from '../../../widgets/wrappers';
import AddedChart from '../../../widgets/chart/AddedChart.svelte';
import CodeEditor from '../../../widgets/code-editor/CodeEditor.svelte';
import DataTable from '../../../widgets/data-table/DataTable.svelte';
import MarkdownEditor from '../../../widgets/markdown-editor/MarkdownEditor.svelte';
import TodoApp from '../../../widgets/todo-app/TodoApp.svelte';
import TreeView from '../../../widgets/tree-view/TreeView.svelte';
import { placeholderFor, type AnyComponent } from '../../../widgets/placeholders/placeholder';
import Icon from '../../../widgets/icon/Icon.svelte';
import SplashLogo from '../../../widgets/splash-logo/SplashLogo.svelte';

export const widgetComponents: Readonly<Record<string, AnyComponent>> = {
  AddedChart,
  ChartRoot: placeholderFor('ChartRoot'),
  ChartSvg: placeholderFor('ChartSvg'),
  ChartAxis: placeholderFor('ChartAxis'),
  ChartPoints: placeholderFor('ChartPoints'),
  ChartBars: placeholderFor('ChartBars'),
  ChartHighlight: placeholderFor('ChartHighlight'),
  ChartTooltipRoot: placeholderFor('ChartTooltipRoot'),
  ChartTooltipHeader: placeholderFor('ChartTooltipHeader'),
  ChartTooltipList: placeholderFor('ChartTooltipList'),
  ChartTooltipItem: placeholderFor('ChartTooltipItem'),
  ChartTooltipSeparator: placeholderFor('ChartTooltipSeparator'),
  AddedCalendar,
  CarouselIndicator,
  FormLabel,
  Slot,
  CodeEditor,
  DataTable,
  Icon,
  SplashLogo,
  MarkdownEditor,
  TodoApp,
  TreeView,
};
