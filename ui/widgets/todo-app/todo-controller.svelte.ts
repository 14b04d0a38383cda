// The to-do widget's state and steps. It reaches the to-do store only through
// the configured resources and actions (host or browser store alike), and
// falls back to local preview data when nothing is configured.

import { runConfigAction } from '../../client/actions/run-config-action';
import type { AppConfig } from '../../client/base/app-config';
import { isRecord } from '../../client/base/json-record';
import { errorMessageOr } from '../../client/errors/failure-text';
import type { PageState } from '../../client/page/page-state';
import { queryResource } from '../../client/services/query-resource';
import {
  actionIdOf,
  appInfoOf,
  nextLocalId,
  normalizeTodoRows,
  syncEditTexts,
  todoTexts,
  type AppInfo,
  type TodoItem,
} from './todo-rows';

export interface TodoSettings {
  appInfoResource: string;
  todosResource: string;
  clockResource: string;
  addAction: string;
  updateAction: string;
  toggleAction: string;
  deleteAction: string;
  previewAppInfo: AppInfo;
  previewTime: string;
  previewTodos: readonly unknown[];
}

export class TodoController {
  appInfo = $state<AppInfo>({ companyName: '', appName: '' });
  todos = $state<TodoItem[]>([]);
  editTexts = $state<Record<string, string>>({});
  time = $state('');
  newText = $state('');
  loading = $state(true);
  error = $state('');
  adding = $state(false);
  busyIds = $state<string[]>([]);

  constructor(
    private readonly page: PageState,
    private readonly settings: () => TodoSettings,
    private readonly config: () => AppConfig | undefined,
  ) {
    const s = settings();
    this.appInfo = s.previewAppInfo;
    this.setTodos(normalizeTodoRows(s.previewTodos));
    this.time = s.previewTime;
  }

  private setTodos(items: TodoItem[]): void {
    const previous = this.todos;
    this.todos = items;
    this.editTexts = syncEditTexts(items, this.editTexts, previous);
  }

  private query(resourceId: string): Promise<unknown[] | null> {
    const config = this.config();
    return config ? queryResource(this.page, config, { resourceId }) : Promise.resolve(null);
  }

  /** Truthy when the action ran; false when nothing is configured to run it. */
  private async run(actionId: string, params: Record<string, unknown>): Promise<boolean> {
    const config = this.config();
    return config ? Boolean(await runConfigAction(this.page, config, { actionId, params })) : false;
  }

  isBusy(item: TodoItem): boolean {
    return this.busyIds.includes(String(item.id));
  }

  private mark(item: TodoItem, busy: boolean): void {
    const id = String(item.id);
    this.busyIds = busy ? [...this.busyIds, id] : this.busyIds.filter((b) => b !== id);
  }

  async loadAll(): Promise<void> {
    this.loading = true;
    this.error = '';
    try {
      const s = this.settings();
      const [info, rows, clock] = await Promise.all([this.query(s.appInfoResource), this.query(s.todosResource), this.query(s.clockResource)]);
      const appInfo = appInfoOf(info?.[0], s.previewAppInfo);
      const todos = normalizeTodoRows(Array.isArray(rows) ? rows : s.previewTodos);
      const first: unknown = clock?.[0];
      const time = isRecord(first) && typeof first.time === 'string' ? first.time : new Date().toISOString();
      this.appInfo = appInfo;
      this.setTodos(todos);
      this.time = time;
    } catch (failure) {
      this.error = errorMessageOr(failure, todoTexts.loadFailed);
    } finally {
      this.loading = false;
    }
  }

  /** One clock tick: the host's clock resource, else the page's own time. */
  async tick(withHost: boolean): Promise<void> {
    if (!withHost) {
      this.time = new Date().toISOString();
      return;
    }
    try {
      const first: unknown = (await this.query(this.settings().clockResource))?.[0];
      if (isRecord(first) && typeof first.time === 'string') this.time = first.time;
    } catch {
      // A missed tick shows the previous time; the next one tries again.
    }
  }

  async add(): Promise<void> {
    const text = this.newText.trim();
    if (text === '' || this.adding) return;
    this.error = '';
    this.adding = true;
    try {
      if (!(await this.run(this.settings().addAction, { text, isDone: false }))) {
        this.setTodos([...this.todos, { id: nextLocalId(this.todos), text, isDone: false }]);
      }
      this.newText = '';
      await this.loadAll();
    } catch (failure) {
      this.error = errorMessageOr(failure, todoTexts.addFailed);
    } finally {
      this.adding = false;
    }
  }

  setEditText(item: TodoItem, text: string): void {
    this.editTexts = { ...this.editTexts, [String(item.id)]: text };
  }

  resetEditText(item: TodoItem): void {
    this.setEditText(item, item.text);
  }

  async save(item: TodoItem): Promise<void> {
    const text = (this.editTexts[String(item.id)] ?? item.text).trim();
    if (text === '') {
      this.error = todoTexts.emptyTextRefused;
      this.resetEditText(item);
      return;
    }
    if (text === item.text || this.isBusy(item)) return;
    this.error = '';
    this.mark(item, true);
    try {
      if (!(await this.run(this.settings().updateAction, { id: actionIdOf(item.id), text, isDone: item.isDone }))) {
        this.setTodos(this.todos.map((t) => (t === item || t.id === item.id ? { ...t, text } : t)));
      }
      await this.loadAll();
    } catch (failure) {
      this.error = errorMessageOr(failure, todoTexts.saveFailed);
      this.resetEditText(item);
    } finally {
      this.mark(item, false);
    }
  }

  async toggle(item: TodoItem): Promise<void> {
    if (this.isBusy(item)) return;
    this.error = '';
    this.mark(item, true);
    try {
      if (!(await this.run(this.settings().toggleAction, { id: actionIdOf(item.id), isDone: !item.isDone }))) {
        this.setTodos(this.todos.map((t) => (t.id === item.id ? { ...t, isDone: !t.isDone } : t)));
      }
      await this.loadAll();
    } catch (failure) {
      this.error = errorMessageOr(failure, todoTexts.toggleFailed);
    } finally {
      this.mark(item, false);
    }
  }

  async remove(item: TodoItem): Promise<void> {
    if (this.isBusy(item)) return;
    this.error = '';
    this.mark(item, true);
    try {
      if (!(await this.run(this.settings().deleteAction, { id: actionIdOf(item.id) }))) {
        this.setTodos(this.todos.filter((t) => t.id !== item.id));
      }
      await this.loadAll();
    } catch (failure) {
      this.error = errorMessageOr(failure, todoTexts.deleteFailed);
    } finally {
      this.mark(item, false);
    }
  }
}
