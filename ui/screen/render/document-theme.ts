// The document's theme follows the global record: "dark" class and color
// scheme on the root element, and the page language. Every node asks; the
// document is written only when something differs, so a thousand nodes that
// share one global record cost a thousand comparisons, not writes.

import { isRecord } from '../../client/base/json-record';
import { isTruthy } from '../language';

export interface DocumentTheme {
  dark: boolean;
  language: 'de' | 'en';
}

export function themeOf(global: unknown): DocumentTheme | null {
  if (!isRecord(global)) return null;
  const language = typeof global.language === 'string' && global.language.trim().toLowerCase() === 'de' ? 'de' : 'en';
  return { dark: isTruthy(global.darkMode), language };
}

export function applyDocumentTheme(theme: DocumentTheme, root: HTMLElement | undefined = globalThis.document?.documentElement): void {
  if (root === undefined) return;
  if (root.classList.contains('dark') !== theme.dark) root.classList.toggle('dark', theme.dark);
  const scheme = theme.dark ? 'dark' : 'light';
  if (root.style.colorScheme !== scheme) root.style.colorScheme = scheme;
  if (root.lang !== theme.language) root.lang = theme.language;
}
