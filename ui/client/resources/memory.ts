// The loaders' memory, kept for the page's lifetime and emptied only by the
// memory reset.

/** Parsed JSON values and texts by resource key (JSON and text loads share it). */
export const valueMap = new Map<string, unknown>();

/** Object URLs (or build-time URLs, possibly empty) by resource key. */
export const binaryUrlMap = new Map<string, string>();
