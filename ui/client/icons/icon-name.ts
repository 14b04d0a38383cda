// Icon references as screens write them ("lucide:arrow-right"). Only names of
// this plain shape are ever turned into a file path, so a reference cannot
// reach outside the icon folder.

const iconNamePattern = /^[a-z0-9]+(?:-[a-z0-9]+)*$/;

/** "lucide:ArrowRight", "arrow_right.svg" and " arrow right " all give "arrow-right"; null when no name is left. */
export function normalizeIconName(reference: string): string | null {
  const name = reference
    .trim()
    .replace(/^lucide:/, '')
    .replace(/\.svg$/, '')
    // Trimmed again: "lucide: arrow right.svg" names the icon "arrow-right".
    .trim()
    .replace(/([a-z0-9])([A-Z])/g, '$1-$2')
    .replace(/[\s_]+/g, '-')
    .toLowerCase();
  return iconNamePattern.test(name) ? name : null;
}

/** A "lucide:" reference whose name normalises. */
export function isLucideReference(value: unknown): boolean {
  return typeof value === 'string' && value.trim().startsWith('lucide:') && normalizeIconName(value) !== null;
}
