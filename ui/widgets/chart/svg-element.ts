// SVG elements made outside any component, for layers drawn in one go.

const SVG = 'http://www.w3.org/2000/svg';

/** An SVG element with the given attributes, set in the order given. */
export function svgElement(name: string, attributes: Record<string, string>): SVGElement {
  const made = document.createElementNS(SVG, name) as SVGElement;
  for (const [attribute, value] of Object.entries(attributes)) made.setAttribute(attribute, value);
  return made;
}
