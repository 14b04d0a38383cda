// Android hosts: the page marks itself with the html class "android-host" and
// keeps the whole page from being pulled past the ends of its scroll area.

export function isAndroidHost(): boolean {
  if (typeof window === 'undefined' || typeof navigator === 'undefined') return false;
  const bridge = (window as unknown as { OrvexAndroid?: { exitApp?: unknown } }).OrvexAndroid;
  return typeof bridge?.exitApp === 'function' && /android/i.test(navigator.userAgent);
}

/** Installs the class and, on Android, the overscroll guard; answers the undo. */
export function adaptToAndroidHost(): () => void {
  const root = document.documentElement;
  if (!isAndroidHost()) {
    root.classList.remove('android-host');
    return () => {};
  }
  root.classList.add('android-host');
  let startY = 0;
  const firstY = (event: TouchEvent): number | undefined => event.touches[0]?.clientY;
  const onStart = (event: TouchEvent) => {
    startY = firstY(event) ?? 0;
  };
  const onMove = (event: TouchEvent) => {
    const scroller = document.querySelector('.screen-scroll');
    const target = event.target;
    if (!scroller || !(target instanceof Node) || !scroller.contains(target)) return;
    const dy = (firstY(event) ?? startY) - startY;
    const max = scroller.scrollHeight - scroller.clientHeight;
    if (max <= 0 || (scroller.scrollTop <= 0 && dy > 0) || (scroller.scrollTop >= max && dy < 0)) event.preventDefault();
  };
  window.addEventListener('touchstart', onStart, { passive: true });
  window.addEventListener('touchmove', onMove, { passive: false });
  return () => {
    window.removeEventListener('touchstart', onStart);
    window.removeEventListener('touchmove', onMove);
    root.classList.remove('android-host');
  };
}
