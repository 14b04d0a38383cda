// Draws an icon's checked elements into its SVG frame with createElementNS:
// the pairs come from the icon loader's tag and attribute lists, and icon
// text is never inserted as markup.

import type { IconShape } from '../../client/icons/icon-shape';

const svgNamespace = 'http://www.w3.org/2000/svg';

/** A Svelte attachment: fills the SVG element with the shape's elements, removes them on change. */
export function drawIconShape(shape: IconShape): (svg: SVGSVGElement) => () => void {
  return (svg) => {
    const drawn: Element[] = [];
    for (const [tag, attributes] of shape) {
      const element = document.createElementNS(svgNamespace, tag);
      for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
      svg.appendChild(element);
      drawn.push(element);
    }
    return () => {
      for (const element of drawn) element.remove();
    };
  };
}
