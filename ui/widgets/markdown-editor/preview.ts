// The source mode's preview: a handful of Markdown forms turned into HTML.
// The text is escaped first, so whatever it holds is shown, never run.

export function escapeHtml(text: string): string {
  return text
    .replaceAll('&', '&amp;')
    .replaceAll('<', '&lt;')
    .replaceAll('>', '&gt;')
    .replaceAll('"', '&quot;')
    .replaceAll("'", '&#39;');
}

export function markdownPreviewHtml(markdown: string): string {
  const html = escapeHtml(markdown)
    .replace(/^### (.*)$/gm, '<h3>$1</h3>')
    .replace(/^## (.*)$/gm, '<h2>$1</h2>')
    .replace(/^# (.*)$/gm, '<h1>$1</h1>')
    .replace(/\*\*(.+?)\*\*/g, '<strong>$1</strong>')
    .replace(/`(.+?)`/g, '<code>$1</code>')
    .replaceAll('\n\n', '</p><p>')
    .split('\n')
    .map((line) => (line.trim() === '' ? line : `<p>${line}</p>`))
    .join('\n');
  // Headings stand on their own, not inside paragraphs.
  return html.replace(/<p>(?=<h[1-3]>)/g, '').replace(/(<\/h[1-3]>)<\/p>/g, '$1');
}
