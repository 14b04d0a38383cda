// An icon file as drawable elements: only the plain shape tags and drawing
// attributes below are taken, so an icon file can never bring script, styles
// or links into the page. The widget builds its own elements from the pairs.

import { ResourceLoadError } from '../errors/resource-load-error';

export type IconElement = readonly [tag: string, attributes: Readonly<Record<string, string>>];
export type IconShape = readonly IconElement[];

export const allowedIconTags: ReadonlySet<string> = new Set(['circle', 'ellipse', 'line', 'path', 'polygon', 'polyline', 'rect']);

export const allowedIconAttributes: ReadonlySet<string> = new Set([
  'cx', 'cy', 'd', 'fill', 'height', 'points', 'r', 'stroke', 'stroke-linecap', 'stroke-linejoin',
  'stroke-width', 'rx', 'ry', 'width', 'x', 'x1', 'x2', 'y', 'y1', 'y2',
]);

function refuse(file: string, detail: string): ResourceLoadError {
  return new ResourceLoadError({ kind: 'icon', resource: file, detail });
}

/** The drawable elements of an icon file's text; fails with a resource error naming what was refused. */
export function parseIconShape(text: string, file: string): IconShape {
  const document = new DOMParser().parseFromString(text, 'image/svg+xml');
  if (document.getElementsByTagName('parsererror').length > 0) throw refuse(file, 'invalid SVG');
  const root = document.getElementsByTagName('svg')[0];
  if (!root) throw refuse(file, 'missing <svg> root');
  const shape: IconElement[] = [];
  for (const element of Array.from(root.children)) {
    const tag = element.tagName.toLowerCase();
    if (!allowedIconTags.has(tag)) throw refuse(file, `unsupported SVG tag "${tag}"`);
    const attributes: Record<string, string> = {};
    for (const attribute of Array.from(element.attributes)) {
      if (!allowedIconAttributes.has(attribute.name)) throw refuse(file, `unsupported SVG attribute "${attribute.name}"`);
      attributes[attribute.name] = attribute.value;
    }
    shape.push([tag, attributes]);
  }
  if (shape.length === 0) throw refuse(file, 'missing drawable SVG elements');
  return shape;
}
