// The to-do widget's pure parts: rows as the widget keeps them, the ids it
// sends, its fixed texts and the clock line.

import { isRecord } from '../../client/base/json-record';

export interface TodoItem {
  id: string | number;
  text: string;
  isDone: boolean;
}

export interface AppInfo {
  companyName: string;
  appName: string;
}

export const todoTexts = Object.freeze({
  companyName: 'Meine Firma',
  appName: 'Demo-App',
  previewTime: '2026-05-12T10:25:32+02:00',
  timeLabel: 'Aktuelle Serverzeit:',
  newTodoPlaceholder: 'Neues ToDo...',
  addButtonLabel: 'Hinzufuegen',
  deleteButtonLabel: 'Loeschen',
  emptyText: 'Noch keine Eintraege vorhanden.',
  loadFailed: 'Daten konnten nicht geladen werden.',
  addFailed: 'ToDo konnte nicht angelegt werden.',
  saveFailed: 'ToDo konnte nicht gespeichert werden.',
  toggleFailed: 'ToDo konnte nicht aktualisiert werden.',
  deleteFailed: 'ToDo konnte nicht geloescht werden.',
  emptyTextRefused: 'Text darf nicht leer sein.',
});

export const previewTodos: readonly Record<string, unknown>[] = Object.freeze([
  { id: 1, text: 'Angebot fuer Kunde Nord pruefen', isDone: false },
  { id: 2, text: 'Rechnungen der Woche freigeben', isDone: false },
  { id: 3, text: 'Teammeeting vorbereiten', isDone: false },
  { id: 4, text: 'Lieferstatus nachfragen', isDone: false },
  { id: 5, text: 'Backup pruefen', isDone: true },
]);

const present = (value: unknown): boolean => value !== undefined && value !== null;

function doneFlag(value: unknown): boolean {
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number') return value !== 0;
  if (typeof value === 'string') return ['true', '1', 'yes'].includes(value.toLowerCase());
  return false;
}

/** Loaded and preview rows alike: `id`/`Id`, `text`/`Text`, `isDone`/`IsDone`/`is_done`. */
export function normalizeTodoRows(rows: readonly unknown[]): TodoItem[] {
  return rows.map((row, index) => {
    const r = isRecord(row) ? row : {};
    const rawId = present(r.id) ? r.id : present(r.Id) ? r.Id : index + 1;
    const id = typeof rawId === 'string' || typeof rawId === 'number' ? rawId : String(index + 1);
    const text = typeof r.text === 'string' ? r.text : typeof r.Text === 'string' ? r.Text : '';
    const flag = [r.isDone, r.IsDone, r.is_done].find(present);
    return { id, text, isDone: doneFlag(flag) };
  });
}

/** The id as sent with an action: numbers stay, numeric texts become numbers, other texts stay. */
export function actionIdOf(id: string | number): string | number {
  if (typeof id === 'number') return id;
  const number = id.trim() === '' ? NaN : Number(id);
  return Number.isFinite(number) ? number : id;
}

/**
 * The id of an item appended locally: the largest numeric id plus one, else
 * the count plus one. (Taking the last id alone breaks on a text id and can
 * repeat an id that is already listed.)
 */
export function nextLocalId(items: readonly TodoItem[]): number {
  const numeric = items.map((item) => Number(actionIdOf(item.id))).filter((n) => Number.isFinite(n));
  return numeric.length > 0 ? Math.max(...numeric) + 1 : items.length + 1;
}

/** Keys for the list: an id listed twice gets its position added, so rows never share a key. */
export function itemKeys(items: readonly TodoItem[]): string[] {
  const seen = new Map<string, number>();
  return items.map((item) => {
    const key = `${typeof item.id}:${item.id}`;
    const count = seen.get(key) ?? 0;
    seen.set(key, count + 1);
    return count === 0 ? key : `${key}#${count}`;
  });
}

/**
 * Each item's edit text: kept while it holds unsaved typing (it differs from
 * the text the item had before), else the item's current text; gone items
 * dropped. Keeping every edit text as it was would show a preview row's text
 * over a loaded row that happens to share its id.
 */
export function syncEditTexts(
  items: readonly TodoItem[],
  editTexts: Readonly<Record<string, string>>,
  previous: readonly TodoItem[] = [],
): Record<string, string> {
  const before = new Map(previous.map((item) => [String(item.id), item.text]));
  const next: Record<string, string> = {};
  for (const item of items) {
    const key = String(item.id);
    const typed = Object.hasOwn(editTexts, key) && before.has(key) && editTexts[key] !== before.get(key);
    next[key] = typed ? editTexts[key]! : item.text;
  }
  return next;
}

/** The header: each field from the loaded row when it is text, else from the preview. */
export function appInfoOf(row: unknown, preview: AppInfo): AppInfo {
  const r = isRecord(row) ? row : {};
  return {
    companyName: typeof r.companyName === 'string' ? r.companyName : preview.companyName,
    appName: typeof r.appName === 'string' ? r.appName : preview.appName,
  };
}

/** The preview header with the fixed texts for missing fields. */
export function previewAppInfoOf(value: unknown): AppInfo {
  return appInfoOf(value, { companyName: todoTexts.companyName, appName: todoTexts.appName });
}

const clockFormat = new Intl.DateTimeFormat('de-DE', { hour: '2-digit', minute: '2-digit', second: '2-digit', hour12: false });

/** A date text as local time of day (10:25:32); any other text unchanged. */
export function formatClock(text: string): string {
  const time = new Date(text);
  return Number.isNaN(time.getTime()) ? text : clockFormat.format(time);
}
