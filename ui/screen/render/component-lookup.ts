// The renderer's view of the component registry: the component of a
// catalogue key, and the props and resolution modes the catalogue gives it.

import { catalogueProps, componentForKey, propResolutionOf } from './registry';
import type { PropCatalogue } from './node-values';

export type { AnyComponent } from '../../widgets/placeholders/placeholder';
export { componentForKey };

export const propCatalogue: PropCatalogue = { props: catalogueProps, resolution: propResolutionOf };
