// The editor features a screen may switch, with their defaults.

export const editorFeatureDefaults = Object.freeze({
  codeMirror: true,
  listItem: true,
  linkTooltip: true,
  cursor: true,
  imageBlock: false,
  blockEdit: true,
  toolbar: true,
  placeholder: true,
  table: true,
  latex: false,
  topBar: false,
});

export type EditorFeature = keyof typeof editorFeatureDefaults;
export type EditorFeatureSwitches = Record<EditorFeature, boolean>;

/** Every switch from `features`; a missing (or non-boolean) one keeps its default. */
export function editorFeatureSwitches(features: unknown): EditorFeatureSwitches {
  const switches: EditorFeatureSwitches = { ...editorFeatureDefaults };
  if (typeof features !== 'object' || features === null) return switches;
  for (const name of Object.keys(switches) as EditorFeature[]) {
    const value = Object.hasOwn(features, name) ? (features as Record<string, unknown>)[name] : undefined;
    if (typeof value === 'boolean') switches[name] = value;
  }
  return switches;
}
