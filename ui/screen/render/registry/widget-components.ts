// Component keys of the system's own widgets and wrappers. A widget that is
// not built yet shows a placeholder naming its key; building it means
// replacing its placeholderFor(...) here with the widget's import.
import { AddedCalendar, CarouselIndicator, FormLabel, Slot } from '../../../widgets/wrappers';
import AddedChart from '../../../widgets/chart/AddedChart.svelte';
import ChartRoot from '../../../widgets/chart/parts/ChartRoot.svelte';
import ChartSvg from '../../../widgets/chart/parts/ChartSvg.svelte';
import ChartAxis from '../../../widgets/chart/parts/ChartAxis.svelte';
import ChartPoints from '../../../widgets/chart/parts/ChartPoints.svelte';
import ChartBars from '../../../widgets/chart/parts/ChartBars.svelte';
import ChartHighlight from '../../../widgets/chart/parts/ChartHighlight.svelte';
import ChartTooltipRoot from '../../../widgets/chart/parts/ChartTooltipRoot.svelte';
import ChartTooltipHeader from '../../../widgets/chart/parts/ChartTooltipHeader.svelte';
import ChartTooltipList from '../../../widgets/chart/parts/ChartTooltipList.svelte';
import ChartTooltipItem from '../../../widgets/chart/parts/ChartTooltipItem.svelte';
import ChartTooltipSeparator from '../../../widgets/chart/parts/ChartTooltipSeparator.svelte';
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
  ChartRoot,
  ChartSvg,
  ChartAxis,
  ChartPoints,
  ChartBars,
  ChartHighlight,
  ChartTooltipRoot,
  ChartTooltipHeader,
  ChartTooltipList,
  ChartTooltipItem,
  ChartTooltipSeparator,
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
