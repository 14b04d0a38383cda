// Dialogs, popovers and the sidebar close themselves: Escape, their close
// button, a click outside. When a node's `open` reads one state key, that key
// is told what the component did; otherwise the state still says "open", and
// the set-state that opened the component could never open it again.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { lookupPath, soleReferencePath } from '../language';
import { writeStoredKey } from '../runtime';
import type { NodeActionInputs } from './node-actions';

const plainKey = /^[^./~]+$/;

/** The set-state key that `path` reads in a node context over `local`, when it reads a state key at all. */
function stateKeyOf(path: string, local: JsonRecord, context: JsonRecord): string | undefined {
  const dot = path.indexOf('.');
  if (dot < 0) {
    // A bare name reads the local record unless a named member or nothing of the record answers it.
    return plainKey.test(path) && Object.hasOwn(local, path) && Object.is(lookupPath(context, path), local[path]) ? path : undefined;
  }
  const head = path.slice(0, dot);
  const key = path.slice(dot + 1);
  if (!plainKey.test(key)) return undefined;
  if (head === 'state' || head === '$state') return key;
  if (head === 'global' || head === '$global') return `global.${key}`;
  return undefined;
}

/** The `onOpenChange` a component node gets when its `open` prop is one state reference. */
export function openStateWriter(props: JsonRecord | undefined, inputs: () => NodeActionInputs): ((open: unknown) => void) | undefined {
  const path = isRecord(props) ? soleReferencePath(props.open) : undefined;
  if (path === undefined) return undefined;
  return (open) => {
    if (typeof open !== 'boolean') return;
    const { runtimeState, globalRuntimeState, context } = inputs();
    if (Object.is(lookupPath(context, path), open)) return;
    const key = stateKeyOf(path, runtimeState.get(), context);
    if (key !== undefined) writeStoredKey(key, open, runtimeState, globalRuntimeState);
  };
}
