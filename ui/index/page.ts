// The page object as this page composes it: the client's page state, with
// the component pack's theme for the classes compiled at run time.
import { createPageState, type PageState, type PageStateInit } from '../client/page/page-state';

const packTheme = async (): Promise<string> => (await import('../pack/theme/theme.css?raw')).default;

export function createPage(init: PageStateInit = {}): PageState {
  return createPageState({ theme: packTheme, ...init });
}
