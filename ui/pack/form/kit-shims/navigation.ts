// Navigation hooks of the web framework. The app shell owns routing and
// follows "popstate", so a navigation the form library asks for goes that way.
type NavigationCallback = (navigation: unknown) => void;

export function beforeNavigate(_callback: NavigationCallback): void {}

export function afterNavigate(_callback: NavigationCallback): void {}

export async function goto(url: string | URL): Promise<void> {
  const target = new URL(String(url), window.location.href);
  if (target.origin !== window.location.origin) return;
  if (target.href !== window.location.href) window.history.pushState(window.history.state, '', target.href);
  window.dispatchEvent(new PopStateEvent('popstate', { state: window.history.state }));
}

export async function invalidateAll(): Promise<void> {}

export async function invalidate(_resource: unknown): Promise<void> {}
