// The screen runtime: state stores, screen data, the screen-action engine,
// effects, authentication capture and debug events.

export { captureAuthContext, extractAuthContext, findAuthResult } from './auth-capture';
export { navigateTo, resolveActionParams, resolveActionValue, withAuthParams, logicOperators } from './action-values';
export { emitDebugLog, emitMountPair, type DebugLogEvent } from './debug-events';
export {
  applyEffects,
  createEffectRuntime,
  disposeEffectRuntime,
  intervalPeriod,
  serializeEffectValue,
  toPlainJsonValue,
  type ApplyEffectsInput,
  type EffectRuntime,
} from './effects';
export {
  buildActionContext,
  describeScreenAction,
  runScreenAction,
  runScreenActions,
  screenActionKind,
  type ActionStatus,
  type ScreenAction,
  type ScreenActionInputs,
} from './screen-actions';
export { resolveScreenData, screenDataOf, type LoadDataFile } from './screen-data';
export { FORM_ERROR_KEY, SLOTS_KEY, globalStoreKind, readSlots, writeStateKey, writeStoredKey, type SlotAssignment } from './state-keys';
export { createRuntimeState, patchState, type RuntimeState, type StateListener, type StateRecord } from './state-store';
export { widgetGridStep } from './grid-step';
export { runGridCommand, type GridCommand } from './grid/commands';
export { displayText, gridSettings, rowIdentity, type GridRow, type GridSettings } from './grid/settings';
export { computeView, initialGridState, type GridState } from './grid/view';
