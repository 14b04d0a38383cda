// A light syntax check per language: enough to flag a broken file while it is
// typed, without a parser per language.
import { errorMessageOr } from '../../client/errors/failure-text';
import { normalizeCodeLanguage, textOf } from './languages';

export interface CodeValidation {
  status: 'ok' | 'error';
  message: string;
}

const ok: CodeValidation = Object.freeze({ status: 'ok', message: '' }) as CodeValidation;
const error = (message: string): CodeValidation => ({ status: 'error', message });

const yamlKeyLine = /^\s*[A-Za-z0-9_\-."'[\]{}]+\s*:/;
const yamlListItem = /^\s*-\s/;
const expressionCharacters = /^[A-Za-z0-9_\s${}()[\].,:+\-*/<>=!&|?'"]*$/;

export function validateCode(language: unknown, text: unknown): CodeValidation {
  const source = textOf(text);
  if (source.trim() === '') return ok;
  switch (normalizeCodeLanguage(language)) {
    case 'json':
      return validateJson(source);
    case 'xml':
      return validateXml(source);
    case 'yaml':
      return validateYaml(source);
    case 'jsonsata':
      return expressionCharacters.test(source) ? ok : error('Expression contains unsupported characters.');
    default:
      return ok;
  }
}

function validateJson(source: string): CodeValidation {
  try {
    JSON.parse(source);
    return ok;
  } catch (failure) {
    return error(errorMessageOr(failure, '') || 'Invalid JSON.');
  }
}

function validateXml(source: string): CodeValidation {
  if (typeof DOMParser === 'undefined') return ok;
  const parsed = new DOMParser().parseFromString(source, 'application/xml');
  const report = parsed.getElementsByTagName('parsererror')[0];
  if (!report) return ok;
  return error(report.textContent?.trim() || 'Invalid XML.');
}

function validateYaml(source: string): CodeValidation {
  for (const line of source.split(/\r?\n/)) {
    const trimmed = line.trim();
    if (trimmed === '' || trimmed.startsWith('#') || yamlKeyLine.test(line) || yamlListItem.test(line)) continue;
    return error(`Unsupported YAML line: ${trimmed}`);
  }
  return ok;
}
