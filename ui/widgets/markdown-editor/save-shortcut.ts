// Ctrl+S / Cmd+S saves the editor that holds the focus, instead of opening the
// browser's save dialog. One capture listener on the document per editor.

export function isSaveShortcut(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 's';
}

/** Installs the listener; the returned function removes it. */
export function installSaveShortcut(box: () => HTMLElement | null, save: () => void): () => void {
  const listener = (event: KeyboardEvent) => {
    if (!isSaveShortcut(event)) return;
    const root = box();
    const focused = document.activeElement;
    if (!root || !focused || !root.contains(focused)) return;
    event.preventDefault();
    save();
  };
  document.addEventListener('keydown', listener, true);
  return () => document.removeEventListener('keydown', listener, true);
}
