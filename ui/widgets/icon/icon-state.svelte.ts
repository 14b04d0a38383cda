// What an Icon shows for a name: a loaded "lucide:" icon (one of the
// configuration's, or with `pageIcon` one built into the page), an asset
// image, or an empty box carrying the load error. A load superseded by a newer name or
// base is dropped, success and failure alike.

import { failureText } from '../../client/errors/failure-text';
import { raiseResourceLoadError } from '../../client/errors/resource-load-error';
import { loadLucideIcon } from '../../client/icons/icon-loader';
import { isLucideReference, normalizeIconName } from '../../client/icons/icon-name';
import { loadPageIcon } from '../../client/icons/page-icons';
import type { IconShape } from '../../client/icons/icon-shape';
import type { PageState } from '../../client/page/page-state';
import { configAssetUrl, loadConfigAssetUrl } from '../../screen/language/config-assets';

export class IconState {
  readonly #page: PageState;
  iconName = $state('');
  imageUrl = $state('');
  shape: IconShape | null = $state.raw(null);
  error = $state('');
  #generation = 0;
  #alive = true;

  constructor(page: PageState) {
    this.#page = page;
  }

  show(name: unknown, base: string, owner: string | undefined, pageIcon = false): void {
    const generation = ++this.#generation;
    this.shape = null;
    this.error = '';
    if (typeof name !== 'string' || name === '') {
      this.iconName = '';
      this.imageUrl = '';
      return;
    }
    const current = () => this.#alive && generation === this.#generation;
    if (!isLucideReference(name)) {
      this.iconName = '';
      this.imageUrl = configAssetUrl(this.#page, name);
      // Until the asset is loaded its URL is the default address, which the
      // desktop host does not serve: switch to the loaded file when it is there.
      loadConfigAssetUrl(this.#page, name).then(
        (url) => {
          if (current() && url !== '') this.imageUrl = url;
        },
        () => {},
      );
      return;
    }
    const normalized = normalizeIconName(name) ?? '';
    this.iconName = normalized;
    this.imageUrl = '';
    (pageIcon ? loadPageIcon(this.#page, name) : loadLucideIcon(this.#page, name, base)).then(
      (shape) => {
        if (current()) this.shape = shape;
      },
      (failure: unknown) => {
        if (!current()) return;
        this.error = failureText(failure);
        this.imageUrl = '';
        this.shape = null;
        raiseResourceLoadError(failure, 'icon', `${normalized !== '' ? normalized : name}.svg`, owner);
      },
    );
  }

  dispose(): void {
    this.#alive = false;
  }
}
