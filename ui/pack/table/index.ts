import Body from './TableBody.svelte';
import Caption from './TableCaption.svelte';
import Cell from './TableCell.svelte';
import Footer from './TableFooter.svelte';
import Head from './TableHead.svelte';
import Header from './TableHeader.svelte';
import Root from './TableRoot.svelte';
import Row from './TableRow.svelte';

export { Body, Caption, Cell, Footer, Head, Header, Root, Row };
export { Root as Table, Header as TableHeader, Body as TableBody, Footer as TableFooter };
export { Row as TableRow, Head as TableHead, Cell as TableCell, Caption as TableCaption };
export { tableCellClass, tableRowClass } from './table-classes';
