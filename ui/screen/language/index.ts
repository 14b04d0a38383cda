// The screen language: everything a screen file can compute. Pure, apart from
// the configuration-asset helpers, which go through the asset file loader.

export { buildEvaluationContext, memberPart, partMembers, spreadParts, type ContextPart, type EvaluationContextParts } from './context';
export {
  computedName,
  dynamicValueForm,
  isComputedValue,
  isConditionalValue,
  isDynamicValue,
  isLogicValue,
  isRecord,
  isReferenceValue,
  logicRule,
  referencePath,
  type ComputedValue,
  type ConditionalValue,
  type DynamicValue,
  type DynamicValueForm,
  type EvaluationContext,
  type LogicValue,
  type ReferenceValue,
} from './dynamic-values';
export { evaluateCondition, evaluateExpression, isExpressionString, resolveValue, unescapeDollar } from './evaluate';
export { ExpressionError } from './expression-error';
export { callComputedFunction, computedFunctions, isComputedFunction, rangeLimit, type ComputedFunction } from './computed';
export { configAssetUrl, isConfigAssetReference, loadConfigAssetUrl, namedAssetUrl, normalizeAssetReference, preloadConfigAssets, resolveAssetNamesOn } from './config-assets';
export { applyLogic } from './json-logic';
export { compare, isTruthy, looseEquals, type ComparisonOperator } from './operators';
export { lookupPath, walkFrom } from './path';
export { parseStateTarget, storeForTarget, type StateTarget } from './state-target';
export { soleReferencePath } from './reference-path';
export { fillTemplate, interpolateTemplate, placeholderText, replaceConfigAssets, resolvePropText, templatePieces, type TemplatePiece, type TemplateScope } from './templates';
export { toFiniteNumber, toText } from './text';
export { readValues, valueReads, type ReadPath } from './value-reads';
