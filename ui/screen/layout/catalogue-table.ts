// The component types a screen layout may name, written once as rows.
// Everything that follows a rule (component keys, targets, most descriptions)
// is derived in catalogue.ts, so a row holds only what is particular to it.

/** Prop list head: `b` = base props, `c` = common props, `-` = none. */
export type PropHead = 'b' | 'c' | '-';

/**
 * One row: catalogue key, status ('s' stock pack part, 'a' our own),
 * prop head, the further props (space-separated), whether it holds children,
 * and for stock parts what a root is for (empty for plain parts).
 */
export type CatalogueRow = readonly [key: string, status: 's' | 'a', head: PropHead, extra: string, children: boolean, purpose: string];

const buttonish = 'variant size type disabled';
const inputish = 'type value placeholder disabled required name autocomplete inputmode min max step accept multiple readonly aria-invalid';
const textareaish = 'value placeholder disabled required name autocomplete readonly aria-invalid';
const popoverPlacement = 'side align sideOffset';

export const catalogueRows: readonly CatalogueRow[] = [
  ['Badge', 's', 'b', 'variant', true, 'short status and category labels'],
  ['Button', 's', 'c', `${buttonish} href`, true, 'clickable actions'],
  ['Checkbox', 's', 'c', 'checked indeterminate disabled required name value aria-invalid', false, 'on/off choices'],
  ['Command.Root', 's', 'c', 'value', true, 'searchable command and combobox patterns'],
  ['Command.Dialog', 's', 'c', 'open', true, 'a command palette in a dialog'],
  ['Command.Input', 's', 'c', 'value placeholder disabled', false, ''],
  ['Command.List', 's', 'c', '', true, ''],
  ['Command.Empty', 's', 'c', '', true, ''],
  ['Command.Group', 's', 'c', 'value heading', true, ''],
  ['Command.Item', 's', 'c', 'value disabled', true, ''],
  ['Command.LinkItem', 's', 'c', 'href disabled', true, ''],
  ['Command.Separator', 's', 'c', '', false, ''],
  ['Command.Shortcut', 's', 'c', 'shortcut', true, ''],
  ['Command.Loading', 's', 'c', '', true, ''],
  ['InputGroup.Root', 's', 'c', '', true, 'inputs with addons, buttons and texts around them'],
  ['InputGroup.Addon', 's', 'c', 'align', true, ''],
  ['InputGroup.Button', 's', 'c', buttonish, true, ''],
  ['InputGroup.Input', 's', 'c', inputish, false, ''],
  ['InputGroup.Textarea', 's', 'c', textareaish, false, ''],
  ['InputGroup.Text', 's', 'c', '', true, ''],
  ['Icon', 'a', 'b', 'name size strokeWidth aria-hidden pageIcon', false, ''],
  ['SplashLogo', 'a', 'b', 'progress durationMs autoPlay showWordmark showProgress title', false, ''],
  ['Slot', 'a', 'b', 'name screenId params showTitle loadingText emptyText', false, ''],
  [
    'TreeView',
    'a',
    'b',
    'items idField textField childrenField parentIdField routeField disabledField selected expanded selectionMode showCheckboxes expandOnClick emptyText itemClassName selectedItemClassName',
    false,
    '',
  ],
  ['CodeEditor', 'a', 'b', 'value defaultValue language placeholder readonly validate minHeight lineNumbers theme', false, ''],
  ['MarkdownEditor', 'a', 'b', 'value defaultValue savedValue placeholder readonly preview minHeight engine features command commandId', false, ''],
  ['Input', 's', 'c', inputish, false, 'single-line text and value entry'],
  ['Textarea', 's', 'c', textareaish, false, 'multi-line text entry'],
  ['Label', 's', 'c', 'for', true, 'naming form controls'],
  ['Tabs.Root', 's', 'c', 'value defaultValue orientation loop', true, 'switching between panels of content'],
  ['Tabs.List', 's', 'c', 'variant', true, ''],
  ['Tabs.Trigger', 's', 'c', 'value disabled', true, ''],
  ['Tabs.Content', 's', 'c', 'value', true, ''],
  ['Dialog.Root', 's', 'c', 'open modal', true, 'modal windows above the page'],
  ['Dialog.Trigger', 's', 'c', '', true, ''],
  ['Dialog.Portal', 's', 'b', '', true, ''],
  ['Dialog.Overlay', 's', 'b', '', false, ''],
  ['Dialog.Content', 's', 'c', '', true, ''],
  ['Dialog.Header', 's', 'b', '', true, ''],
  ['Dialog.Footer', 's', 'b', '', true, ''],
  ['Dialog.Title', 's', 'b', '', true, ''],
  ['Dialog.Description', 's', 'b', '', true, ''],
  ['Dialog.Close', 's', 'c', '', true, ''],
  ['Popover.Root', 's', 'c', 'open', true, 'floating content anchored to a trigger'],
  ['Popover.Trigger', 's', 'c', 'disabled', true, ''],
  ['Popover.Portal', 's', 'b', '', true, ''],
  ['Popover.Content', 's', 'c', popoverPlacement, true, ''],
  ['Popover.Header', 's', 'b', '', true, ''],
  ['Popover.Title', 's', 'b', '', true, ''],
  ['Popover.Description', 's', 'b', '', true, ''],
  ['Popover.Close', 's', 'c', '', true, ''],
  ['Calendar', 'a', 'b', 'selectionType value placeholder disabled captionLayout locale weekdayFormat disableDaysOutsideMonth', false, ''],
  ['Form.Field', 's', 'b', 'form name', true, 'one validated form field'],
  ['Form.ElementField', 's', 'b', 'form name', true, ''],
  ['Form.Control', 's', 'b', '', true, ''],
  ['Form.Label', 'a', 'c', '', true, ''],
  ['Form.Description', 's', 'c', '', true, ''],
  ['Form.FieldErrors', 's', 'c', '', false, ''],
  ['Form.Fieldset', 's', 'c', '', true, 'grouping related form fields'],
  ['Form.Legend', 's', 'c', '', true, ''],
  ['Form.Button', 's', 'c', 'variant size disabled', true, ''],
  ['Carousel.Root', 's', 'b', 'opts orientation', true, 'sliding through items one view at a time'],
  ['Carousel.Previous', 's', 'c', buttonish, false, ''],
  ['Carousel.Next', 's', 'c', buttonish, false, ''],
  ['Carousel.Indicators', 'a', 'c', 'buttonClassName activeButtonClassName inactiveButtonClassName buttonAriaLabel autoNextMs', false, ''],
  [
    'Chart',
    'a',
    'b',
    'className chartClassName chartType title subtitle currentRange defaultRange ranges xKey data series orientation seriesLayout bandPadding groupPadding stackPadding xAxisLabel yAxisLabel xTicks yTicks format emptyText',
    false,
    '',
  ],
  ['Chart.Root', 'a', 'b', 'data x y c cDomain cRange xScaleType xPaddingInner yNice padding tooltipMode', true, ''],
  ['Chart.Svg', 'a', 'b', 'title zIndex pointerEvents center clip', true, ''],
  ['Chart.Axis', 'a', 'b', 'placement label labelPlacement grid rule ticks tickSpacing tickMarks format', false, ''],
  ['Chart.Points', 'a', 'b', 'x y seriesKey links r', false, ''],
  ['Chart.Bars', 'a', 'b', 'x y x1 y1 seriesKey stackPadding radius rounded width height', false, ''],
  ['Chart.Highlight', 'a', '-', 'area points lines bar axis opacity', false, ''],
  ['Chart.Tooltip.Root', 'a', '-', 'x y xOffset yOffset anchor variant pointerEvents', true, ''],
  ['Chart.Tooltip.Header', 'a', 'b', 'value valueKey format color', false, ''],
  ['Chart.Tooltip.List', 'a', 'b', '', true, ''],
  ['Chart.Tooltip.Item', 'a', 'b', 'label value valueKey format valueAlign color', false, ''],
  ['Chart.Tooltip.Separator', 'a', 'b', '', false, ''],
  ['DataTable', 'a', 'b', 'grid state target keyField identity columns', false, ''],
  [
    'TodoApp',
    'a',
    'b',
    'appInfoResource todosResource clockResource addAction updateAction toggleAction deleteAction previewAppInfo previewTime previewTodos timeLabel newTodoPlaceholder addButtonLabel deleteButtonLabel emptyText',
    false,
    '',
  ],
  ['Card.Root', 's', 'b', '', true, 'framed groups of related content'],
  ['Card.Header', 's', 'b', '', true, ''],
  ['Card.Title', 's', 'b', '', true, ''],
  ['Card.Description', 's', 'b', '', true, ''],
  ['Card.Content', 's', 'b', '', true, ''],
  ['Card.Footer', 's', 'b', '', true, ''],
  ['Card.Action', 's', 'b', '', true, ''],
  ['Carousel.Content', 's', 'b', '', true, ''],
  ['Carousel.Item', 's', 'b', '', true, ''],
  ['Item.Root', 's', 'c', 'variant size', true, 'list rows with media, content and actions'],
  ['Item.Group', 's', 'c', '', true, ''],
  ['Item.Separator', 's', 'c', '', false, ''],
  ['Item.Header', 's', 'c', '', true, ''],
  ['Item.Footer', 's', 'c', '', true, ''],
  ['Item.Content', 's', 'c', '', true, ''],
  ['Item.Title', 's', 'c', '', true, ''],
  ['Item.Description', 's', 'c', '', true, ''],
  ['Item.Actions', 's', 'c', '', true, ''],
  ['Item.Media', 's', 'c', 'variant', true, ''],
  ['Select.Root', 's', 'c', 'type value required name disabled loop', true, 'choosing one value from a list'],
  ['Select.Trigger', 's', 'c', 'size disabled aria-invalid', true, ''],
  ['Select.Content', 's', 'c', popoverPlacement, true, ''],
  ['Select.Item', 's', 'c', 'value label disabled', true, ''],
  ['Select.Group', 's', 'c', '', true, ''],
  ['Select.Label', 's', 'c', '', true, ''],
  ['Select.Separator', 's', 'c', '', false, ''],
  ['Sidebar.Provider', 's', 'c', 'open', true, 'the open state shared by a sidebar and its trigger'],
  ['Sidebar.Root', 's', 'c', 'side variant collapsible', true, 'collapsible side navigation'],
  ['Sidebar.Separator', 's', 'c', '', false, ''],
  ['Sidebar.Header', 's', 'c', '', true, ''],
  ['Sidebar.Content', 's', 'c', '', true, ''],
  ['Sidebar.Group', 's', 'c', '', true, ''],
  ['Sidebar.GroupContent', 's', 'c', '', true, ''],
  ['Sidebar.GroupLabel', 's', 'c', '', true, ''],
  ['Sidebar.Menu', 's', 'c', '', true, ''],
  ['Sidebar.MenuItem', 's', 'c', '', true, ''],
  ['Sidebar.MenuButton', 's', 'c', 'isActive variant size tooltipContent', true, ''],
  ['Sidebar.MenuSub', 's', 'c', '', true, ''],
  ['Sidebar.MenuSubItem', 's', 'c', '', true, ''],
  ['Sidebar.MenuSubButton', 's', 'c', 'href isActive size', true, ''],
  ['Sidebar.Footer', 's', 'c', '', true, ''],
  ['Sidebar.Trigger', 's', 'c', 'type disabled', true, ''],
  ['Table.Root', 's', 'b', '', true, 'rows and columns of data'],
  ['Table.Header', 's', 'b', '', true, ''],
  ['Table.Body', 's', 'b', '', true, ''],
  ['Table.Footer', 's', 'b', '', true, ''],
  ['Table.Row', 's', 'b', '', true, ''],
  ['Table.Head', 's', 'b', 'aria-label', true, ''],
  ['Table.Cell', 's', 'b', 'colspan', true, ''],
  ['Table.Caption', 's', 'b', '', true, ''],
];

/** Registry keys that do not follow the dots-removed rule. */
export const componentKeyExceptions: Readonly<Record<string, string>> = {
  Calendar: 'AddedCalendar',
  'Carousel.Indicators': 'CarouselIndicator',
  Chart: 'AddedChart',
};

/** What our own components carry beyond their row. */
export interface AddedDetails {
  description: string;
  uses?: readonly string[];
  codeUses?: number;
  propDocs?: Readonly<Record<string, string>>;
  screenReferenceProps?: readonly string[];
  propResolution?: Readonly<Record<string, 'defer' | 'now'>>;
}

// The chart parts rest on our own part of the same key and one LayerChart part.
const layered = (key: string, part: string): readonly string[] => [`added:${key}`, `layerchart:${part}`];

export const addedDetails: Readonly<Record<string, AddedDetails>> = {
  Icon: {
    description: 'added:Icon for dynamic Lucide or config asset icons.',
    codeUses: 2,
    propDocs: { name: 'Name des Icons: ein Lucide-Icon oder eine Datei aus den konfigurierten Assets.' },
  },
  SplashLogo: {
    description: 'added:SplashLogo renders the Dravelin logo as SVG with a progress-driven drawn black stroke.',
    uses: ['added:SplashLogo', 'svg:path', 'svg:text'],
    codeUses: 1,
    propDocs: {
      progress: 'Wert von 0 bis 1; treibt den schwarzen Zeichenstrich von außen wie einen Fortschrittsbalken.',
    },
  },
  Slot: {
    description: 'added:Slot renders a runtime-selected child screen and can be changed through screen:set-slot actions.',
    uses: ['added:Slot'],
    codeUses: 1,
    propDocs: {
      name: 'Name des Slots, den die Screen-Aktionen set-slot und clear-slot ansprechen.',
      emptyText: 'Text, der angezeigt wird, solange dem Slot kein Screen zugewiesen ist.',
    },
    screenReferenceProps: ['screenId'],
  },
  TreeView: {
    description: 'added:TreeView backed by Melt UI Tree for hierarchical navigation and selection.',
    uses: ['added:TreeView', 'melt:Tree'],
    codeUses: 1,
    propDocs: { items: 'Verschachtelte oder flache Baumdaten; flache Daten werden über parentIdField zur Hierarchie.' },
  },
  CodeEditor: {
    description: 'added:CodeEditor defines the shared CodeMirror-based editor contract for code and structured text.',
    uses: ['added:CodeEditor', 'codemirror:EditorView'],
    codeUses: 1,
    propDocs: { language: 'Wird an den gemeinsamen Code-Editor-Vertrag weitergereicht, der die unterstützten Sprachen festlegt.' },
  },
  MarkdownEditor: {
    description:
      'added:MarkdownEditor defines the Crepe/Milkdown editor contract for Markdown documents, including value, dirty, selection, save and command events.',
    uses: ['added:MarkdownEditor', 'milkdown:Crepe', 'added:CodeEditor'],
    codeUses: 1,
    propDocs: {
      preview: 'Die Vorschau erscheint nur im source-Fallback; der Rich-Editor ist selbst der WYSIWYG-Markdown-Editor.',
      command:
        'Erwartet ein Objekt, z. B. mit id, type "replaceSelection" und markdown; derselbe Befehl läuft erst wieder mit neuer id oder commandId.',
    },
  },
  Calendar: {
    description:
      'added Calendar wrapper around shadcn Calendar; it avoids the screen.json `type` keyword conflict by exposing `selectionType`.',
    uses: ['added:Calendar', 'shadcn:Calendar'],
  },
  'Form.Label': {
    description:
      'added form label backed by shadcn Label; it supports the simple screen.json Form.Field -> Form.Label composition without requiring a nested Formsnap Form.Control.',
  },
  'Carousel.Indicators': { description: 'added:Carousel.Indicators controls backed by shadcn carousel context.' },
  Chart: {
    description: 'added:Chart wrapper for LayerChart area, line, bar and scatter charts.',
    uses: ['added:Chart', 'layerchart:AreaChart', 'layerchart:LineChart', 'layerchart:BarChart', 'layerchart:ScatterChart'],
    propDocs: { title: 'Titel des Diagramms, über der Darstellung angezeigt.' },
  },
  'Chart.Root': { description: 'Low-level LayerChart root for declarative chart compositions.', uses: layered('Chart.Root', 'Chart') },
  'Chart.Svg': { description: 'Low-level LayerChart SVG layer.', uses: layered('Chart.Svg', 'Svg') },
  'Chart.Axis': { description: 'Low-level LayerChart axis.', uses: layered('Chart.Axis', 'Axis') },
  'Chart.Points': {
    description: 'Low-level LayerChart points mark; can draw linked OHLC high/low lines.',
    uses: layered('Chart.Points', 'Points'),
  },
  'Chart.Bars': {
    description: 'Low-level LayerChart bars mark; supports field-pair accessors for OHLC bodies.',
    uses: layered('Chart.Bars', 'Bars'),
  },
  'Chart.Highlight': { description: 'Low-level LayerChart highlight overlay.', uses: layered('Chart.Highlight', 'Highlight') },
  'Chart.Tooltip.Root': {
    description: 'Low-level LayerChart tooltip root that exposes current tooltip data to tooltip child partials.',
    uses: layered('Chart.Tooltip.Root', 'Tooltip.Root'),
  },
  'Chart.Tooltip.Header': {
    description: 'LayerChart tooltip header with optional value lookup from current tooltip data.',
    uses: layered('Chart.Tooltip.Header', 'Tooltip.Header'),
  },
  'Chart.Tooltip.List': { description: 'LayerChart tooltip list container.', uses: layered('Chart.Tooltip.List', 'Tooltip.List') },
  'Chart.Tooltip.Item': {
    description: 'LayerChart tooltip item with optional value lookup from current tooltip data.',
    uses: layered('Chart.Tooltip.Item', 'Tooltip.Item'),
  },
  'Chart.Tooltip.Separator': { description: 'LayerChart tooltip separator.', uses: layered('Chart.Tooltip.Separator', 'Tooltip.Separator') },
  DataTable: {
    description: 'added:DataTable wrapper for TanStack Table and shadcn Table primitives.',
    uses: ['added:DataTable', 'tanstack:Table', 'shadcn:Table.Root', 'shadcn:Table.Header', 'shadcn:Table.Body', '...'],
    codeUses: 1,
    propDocs: {
      keyField: 'Explizites Identitätsfeld der Tabellenzeilen; wiederverwendbare Tabellen reichen es als Parameter weiter.',
      identity: 'Optionales Objekt für Identitäts-Metadaten, z. B. mit keyField "id".',
      columns:
        'Spalten können aliases, identity, primary und emphasis setzen; Feldnamen wie id, name oder login werden nicht besonders behandelt.',
    },
    propResolution: { grid: 'defer' },
  },
  TodoApp: {
    description: 'added:TodoApp small to-do app surface with header, clock, create row and inline editable list.',
    uses: ['added:TodoApp', 'runtime:query_resource', 'runtime:run_app_action', 'http:service'],
    codeUses: 1,
  },
};
