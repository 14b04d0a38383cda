// Attributes of element nodes come from configurations and services, and the
// page holds the host bridge: nothing in them may become script. Event
// handler attributes and markup-setting properties are dropped, and URL
// attributes refuse script schemes however they are cased or padded.

const markupProperties = new Set(['innerhtml', 'outerhtml', 'srcdoc', 'textcontent', 'innertext', 'outertext']);
const urlAttributes = new Set(['href', 'src', 'action', 'formaction', 'xlink:href']);
// What setAttribute accepts without throwing, kept to the plain forms.
const attributeName = /^[A-Za-z_][A-Za-z0-9_.:-]*$/;

/** Whether a URL text would run script: the scheme after removing blanks and control characters. */
export function isScriptUrl(value: unknown): boolean {
  if (typeof value !== 'string') return false;
  // Browsers strip leading blanks and controls and drop tabs and line breaks anywhere.
  const compact = value.replace(/[\u0000-\u0020\u007f-\u00a0\u1680\u2000-\u200b\u2028\u2029\u202f\u205f\u3000\ufeff]/g, '').toLowerCase();
  return compact.startsWith('javascript:') || compact.startsWith('vbscript:');
}

/** Whether an element node may carry an attribute of this name with this value. */
export function isSafeAttribute(name: string, value: unknown): boolean {
  if (!attributeName.test(name)) return false;
  const lower = name.toLowerCase();
  if (lower.startsWith('on') || markupProperties.has(lower)) return false;
  if (urlAttributes.has(lower) && isScriptUrl(value)) return false;
  return true;
}

/** The resolved props of an element node that are safe to set as its attributes. */
export function safeElementAttributes(props: Readonly<Record<string, unknown>>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(props)) {
    if (isSafeAttribute(key, props[key])) out[key] = props[key];
  }
  return out;
}
