// Built and run-time classes on one element: each case names the classes, a
// computed property and the value that one build of all of them gives. The
// page's sources name the built ones; the run-time ones are put together from
// parts, so that no source names them and the built sheet lacks them (the
// page function checks both). Both engines' tests use it.
const runtimeNames = new Set();
const named = (name) => (runtimeNames.add(name), name);
const at = (name, value) => named(`${name}-[${value}]`);
const lg = (name) => named(['lg', name].join(':'));

export const classOrderCases = [
  [`${at('p', '10px')} px-4`, 'paddingLeft', '16px'],
  [`${at('p', '10px')} px-4`, 'paddingTop', '10px'],
  [`${at('px', '18px')} pl-2`, 'paddingLeft', '8px'],
  [`${at('px', '18px')} pl-2`, 'paddingRight', '18px'],
  [`px-4 ${at('pl', '12px')}`, 'paddingLeft', '12px'],
  [`${at('size', '22px')} w-8`, 'width', '32px'],
  [`${at('size', '22px')} w-8`, 'height', '22px'],
  [`absolute ${at('inset', '5px')} top-0`, 'top', '0px'],
  [`absolute ${at('inset', '5px')} top-0`, 'left', '5px'],
  [`${at('border', '4px')} border-b`, 'borderBottomWidth', '1px'],
  [`${at('border', '4px')} border-b`, 'borderTopWidth', '4px'],
  [`${at('p', '6px')} ${at('px', '7px')}`, 'paddingLeft', '7px'],
  // Built classes among themselves keep their order.
  ['px-4 pl-2', 'paddingLeft', '8px'],
  ['p-4 px-2', 'paddingLeft', '8px'],
  // Screen-size classes, built and run-time, in a 400px box of a wide window.
  [`grid sm:grid-cols-2 ${lg('grid-cols-4')}`, 'gridTemplateColumns', '100px 100px 100px 100px'],
  [`grid ${at('grid-cols', '1fr_3fr')} lg:grid-cols-2`, 'gridTemplateColumns', '200px 200px'],
  [`grid ${at(lg('grid-cols'), '3fr_1fr')}`, 'gridTemplateColumns', '300px 100px'],
];

/** A run-time background that the built dark variant must beat in dark mode. */
const darkClasses = `${at('bg', '#fafafa')} dark:bg-input/25`;

/** The argument of `measureClassOrder`. */
export const classOrderFixture = { cases: classOrderCases, dark: darkClasses, runtimeNames: [...runtimeNames] };

/**
 * Runs in the page (it names nothing outside itself): draws one box per case,
 * hands all their classes to the run-time sheet as a screen would, and reads
 * each case's property; then the dark pair in light and dark mode, beside a box
 * with the dark variant alone. `builtAlready` lists the run-time names that the
 * built sheet has (none when the fixture is sound).
 */
export async function measureClassOrder({ cases, dark, runtimeNames }) {
  const built = window.__builtClassNames();
  const builtAlready = runtimeNames.filter((name) => built.has(name));
  const holder = document.createElement('div');
  holder.style.cssText = 'position: relative; width: 400px';
  document.body.append(holder);
  const boxes = cases.map(([classes]) => {
    const box = document.createElement('div');
    box.className = classes;
    holder.append(box);
    return box;
  });
  const darkBox = document.createElement('div');
  darkBox.className = dark;
  const reference = document.createElement('div');
  reference.className = 'dark:bg-input/25';
  holder.append(darkBox, reference);
  await window.__styleScreenClasses({ layout: { children: [...cases.map(([classes]) => ({ class: classes })), { class: dark }] } });
  const styles = cases.map(([classes, property], i) => [classes, property, getComputedStyle(boxes[i])[property]]);
  const light = getComputedStyle(darkBox).backgroundColor;
  document.documentElement.classList.add('dark');
  const darkColours = [getComputedStyle(darkBox).backgroundColor, getComputedStyle(reference).backgroundColor];
  document.documentElement.classList.remove('dark');
  holder.remove();
  return { builtAlready, styles, light, darkColours };
}
