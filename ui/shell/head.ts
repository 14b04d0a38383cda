// The document's title and description for each state of the page session.

import { productName } from '../client/base/page-names';
import type { StartupState } from './startup';

export interface HeadContent {
  title: string;
  /** Content of the description meta element; null for none. */
  description: string | null;
}

function textOf(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

export function headOf(state: StartupState): HeadContent {
  if (state.config) {
    return { title: textOf(state.config.app.name), description: textOf(state.config.app.description) };
  }
  if (state.loading) return { title: productName, description: productName };
  return { title: `${productName} - Error`, description: null };
}
