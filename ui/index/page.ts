// The page object as this page composes it: the client's page state, with
// the component pack's theme for the classes compiled at run time. The page
// made here is also the one whose assets the expression language names.
import { createPageState, type PageState, type PageStateInit } from '../client/page/page-state';
import { resolveAssetNamesOn } from '../screen/language/config-assets';

const packTheme = async (): Promise<string> => (await import('../pack/theme/theme.css?raw')).default;

export function createPage(init: PageStateInit = {}): PageState {
  const page = createPageState({ theme: packTheme, ...init });
  resolveAssetNamesOn(page);
  return page;
}
