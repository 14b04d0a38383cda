// The state a sidebar's parts share: open or collapsed on wide windows, the
// sheet on narrow ones, and the keyboard shortcut that toggles it.
import { getContext, setContext } from 'svelte';
import { MediaQuery } from 'svelte/reactivity';

export const SIDEBAR_WIDTH = '16rem';
export const SIDEBAR_WIDTH_MOBILE = '18rem';
export const SIDEBAR_WIDTH_ICON = '3rem';
export const SIDEBAR_SHORTCUT_KEY = 'b';
/** Below this width the sidebar becomes a sheet. */
export const MOBILE_QUERY = 'max-width: 767px';

type Options = { open: () => boolean; setOpen: (open: boolean) => void };

export class SidebarState {
  readonly #options: Options;
  readonly #mobile = new MediaQuery(MOBILE_QUERY, false);
  openMobile = $state(false);

  constructor(options: Options) {
    this.#options = options;
  }

  get open(): boolean {
    return this.#options.open();
  }

  get isMobile(): boolean {
    return this.#mobile.current;
  }

  get state(): 'expanded' | 'collapsed' {
    return this.open ? 'expanded' : 'collapsed';
  }

  setOpen = (open: boolean): void => {
    this.#options.setOpen(open);
  };

  setOpenMobile = (open: boolean): void => {
    this.openMobile = open;
  };

  toggle = (): void => {
    if (this.isMobile) this.openMobile = !this.openMobile;
    else this.setOpen(!this.open);
  };

  /** Ctrl+B (Cmd+B on macOS) toggles the sidebar. */
  handleShortcut = (event: KeyboardEvent): void => {
    if (event.key.toLowerCase() === SIDEBAR_SHORTCUT_KEY && (event.metaKey || event.ctrlKey) && !event.altKey) {
      event.preventDefault();
      this.toggle();
    }
  };
}

const key = Symbol('sidebar');

export function setSidebar(options: Options): SidebarState {
  return setContext(key, new SidebarState(options));
}

export function useSidebar(): SidebarState {
  const sidebar = getContext<SidebarState | undefined>(key);
  if (!sidebar) throw new Error('A sidebar part must be used within a <Sidebar.Provider> component');
  return sidebar;
}
